/*******************************************************************************
 * TRMatrix4.h - Tavrel Engine: homogeneous vectors, points and 4x4 matrices
 *
 * Owns:   Vector4 (a direction, w normally 0), Point4 (a position, w normally
 *         1), Matrix4 (a 4x4 transform, row-major m[row][column], vectors as
 *         columns: M x v, translation in the fourth column), and the builders
 *         Matrix4Translate, Matrix4FromAxes, Matrix4Transpose, Matrix4LookAt.
 * Needs:  nothing.
 * Sections: constants, Vector4, Point4, Matrix4, builders.
 *
 * Value types with public fields. Two floats compare equal when they differ
 * by strictly less than TR_MATH4_EPSILON. Square roots are taken in double
 * precision and rounded to float.
 ******************************************************************************/
#ifndef TR_TRMATRIX4_H
#define TR_TRMATRIX4_H

/* ---- constants ------------------------------------------------------------ */
#define TR_MATH4_EPSILON 1e-5f /* comparison and normalisation tolerance */

/* ---- Vector4 -------------------------------------------------------------- */
struct Vector4 {
  float x, y, z, w;

  Vector4(); /* (0, 0, 0, 0) */
  Vector4(const Vector4 &rhs) = default;
  Vector4(float xx, float yy, float zz, float ww);
  Vector4 &operator=(const Vector4 &rhs) = default;

  Vector4 operator-() const;                   /* all four negated */
  Vector4 operator+(const Vector4 &rhs) const; /* four components */
  Vector4 operator-(const Vector4 &rhs) const;
  Vector4 operator*(float s) const;
  Vector4 operator/(float s) const; /* times 1 / s */
  Vector4 &operator+=(const Vector4 &rhs);
  Vector4 &operator-=(const Vector4 &rhs);
  Vector4 &operator*=(float s);
  Vector4 &operator/=(float s);
  bool operator==(const Vector4 &rhs) const; /* every component within tolerance */
  bool operator!=(const Vector4 &rhs) const;

  float Dot(const Vector4 &rhs) const;     /* x, y and z only */
  Vector4 Cross(const Vector4 &rhs) const; /* 3D cross product, w = 0 */
  float Length() const;                    /* all four components */
  float LengthSq() const;
  void Normalize();   /* unchanged when the length is below tolerance */
  void Zero();        /* (0, 0, 0, 0) */
  void Print() const; /* "x, y, z, w" on standard output */
};

/* ---- Point4 --------------------------------------------------------------- */
struct Point4 {
  float x, y, z, w;

  Point4(); /* (0, 0, 0, 1) */
  Point4(const Point4 &rhs) = default;
  Point4(float xx, float yy, float zz, float ww);
  Point4 &operator=(const Point4 &rhs) = default;

  Point4 operator-() const;                   /* all four negated, w too */
  Point4 operator+(const Vector4 &rhs) const; /* four components */
  Point4 operator-(const Vector4 &rhs) const;
  Vector4 operator-(const Point4 &rhs) const; /* four components */
  Point4 &operator+=(const Vector4 &rhs);
  Point4 &operator-=(const Vector4 &rhs);
  bool operator==(const Point4 &rhs) const;
  bool operator!=(const Point4 &rhs) const;

  void Zero(); /* (0, 0, 0, 1) */
  void Print() const;
};

/* ---- Matrix4 -------------------------------------------------------------- */
struct Matrix4 {
  float m[4][4]; /* m[row][column] */

  Matrix4(); /* all zero, not the identity */
  Matrix4(const Matrix4 &rhs) = default;
  /* clang-format off */
  Matrix4(float mm00, float mm01, float mm02, float mm03,
          float mm10, float mm11, float mm12, float mm13,
          float mm20, float mm21, float mm22, float mm23,
          float mm30, float mm31, float mm32, float mm33);
  /* clang-format on */
  Matrix4 &operator=(const Matrix4 &rhs) = default;

  Vector4 operator*(const Vector4 &rhs) const; /* M x v */
  Point4 operator*(const Point4 &rhs) const;
  Matrix4 operator+(const Matrix4 &rhs) const;
  Matrix4 operator-(const Matrix4 &rhs) const;
  Matrix4 operator*(const Matrix4 &rhs) const; /* this x rhs */
  Matrix4 &operator+=(const Matrix4 &rhs);     /* rhs may be this */
  Matrix4 &operator-=(const Matrix4 &rhs);
  Matrix4 &operator*=(const Matrix4 &rhs);
  Matrix4 operator*(float s) const;
  Matrix4 operator/(float s) const; /* times 1 / s */
  Matrix4 &operator*=(float s);
  Matrix4 &operator/=(float s);
  bool operator==(const Matrix4 &rhs) const; /* every entry within tolerance */
  bool operator!=(const Matrix4 &rhs) const;

  void Zero();
  void Identity();
  void Print() const; /* framed, four rows */
};

/* ---- builders --------------------------------------------------------------- */
void Matrix4Translate(Matrix4 &result, const Vector4 &v);
void Matrix4FromAxes(Matrix4 &result, const Vector4 &a, const Vector4 &b, const Vector4 &c);
void Matrix4Transpose(Matrix4 &result, const Matrix4 &mtx);
void Matrix4LookAt(Matrix4 &result, const Point4 &eye, const Point4 &target, const Vector4 &up);

/* The same builders writing through a pointer, like the rest of the engine. */
inline void Matrix4Translate(Matrix4 *result, const Vector4 &v) { Matrix4Translate(*result, v); }
inline void Matrix4FromAxes(Matrix4 *result, const Vector4 &a, const Vector4 &b, const Vector4 &c) {
  Matrix4FromAxes(*result, a, b, c);
}
inline void Matrix4Transpose(Matrix4 *result, const Matrix4 &mtx) {
  Matrix4Transpose(*result, mtx);
}
inline void Matrix4LookAt(Matrix4 *result, const Point4 &eye, const Point4 &target,
                          const Vector4 &up) {
  Matrix4LookAt(*result, eye, target, up);
}

#endif
