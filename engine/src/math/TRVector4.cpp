/*******************************************************************************
 * TRVector4.cpp - Tavrel Engine: homogeneous vectors and points
 *
 * Owns:   the members of Vector4 and Point4 declared in TRMatrix4.h.
 * Needs:  TRMatrix4.h, <cmath>, <cstdio> (Print).
 * Sections: comparison, Vector4, Point4.
 *
 * Every operation works on all four components except Dot and Cross, which
 * are the 3D products. Length and Normalize use all four components.
 ******************************************************************************/
#include "TRMatrix4.h"

#include <cmath>
#include <cstdio>

/* ---- comparison --------------------------------------------------------------- */

/* True when a and b differ by strictly less than the tolerance. */
static bool TRMath4Near(float a, float b) { return std::fabs(a - b) < TR_MATH4_EPSILON; }

/* ---- Vector4 ------------------------------------------------------------------ */

/* The zero direction (0, 0, 0, 0). */
Vector4::Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}

/* (x, y, z, w) as given. */
Vector4::Vector4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

/* All four components negated. */
Vector4 Vector4::operator-() const { return Vector4(-x, -y, -z, -w); }

/* Component-wise sum and difference over four components. */
Vector4 Vector4::operator+(const Vector4 &rhs) const {
  return Vector4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

Vector4 Vector4::operator-(const Vector4 &rhs) const {
  return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

/* All four components times s. */
Vector4 Vector4::operator*(float s) const { return Vector4(x * s, y * s, z * s, w * s); }

/* All four components times 1 / s (the reciprocal is formed once). */
Vector4 Vector4::operator/(float s) const {
  float inv = 1.0f / s;
  return Vector4(x * inv, y * inv, z * inv, w * inv);
}

/* In-place forms of the above; each returns this vector. */
Vector4 &Vector4::operator+=(const Vector4 &rhs) {
  *this = *this + rhs;
  return *this;
}

Vector4 &Vector4::operator-=(const Vector4 &rhs) {
  *this = *this - rhs;
  return *this;
}

Vector4 &Vector4::operator*=(float s) {
  *this = *this * s;
  return *this;
}

Vector4 &Vector4::operator/=(float s) {
  *this = *this / s;
  return *this;
}

/* Equal when every component is within the tolerance. */
bool Vector4::operator==(const Vector4 &rhs) const {
  return TRMath4Near(x, rhs.x) && TRMath4Near(y, rhs.y) && TRMath4Near(z, rhs.z) &&
         TRMath4Near(w, rhs.w);
}

/* Unequal when any component differs by the tolerance or more. */
bool Vector4::operator!=(const Vector4 &rhs) const { return !(*this == rhs); }

/* The 3D dot product: w takes no part. */
float Vector4::Dot(const Vector4 &rhs) const { return x * rhs.x + y * rhs.y + z * rhs.z; }

/* The 3D cross product this x rhs, with w = 0. */
Vector4 Vector4::Cross(const Vector4 &rhs) const {
  return Vector4(y * rhs.z - z * rhs.y, z * rhs.x - x * rhs.z, x * rhs.y - y * rhs.x, 0.0f);
}

/* The four-component length (w takes part). */
float Vector4::Length() const { return (float)std::sqrt((double)LengthSq()); }

/* The four-component squared length. */
float Vector4::LengthSq() const { return x * x + y * y + z * z + w * w; }

/* Divides by the four-component length; a vector shorter than the tolerance
   is left as it was rather than blown up. */
void Vector4::Normalize() {
  float len = Length();
  if (len > -TR_MATH4_EPSILON && len < TR_MATH4_EPSILON) return;
  x /= len;
  y /= len;
  z /= len;
  w /= len;
}

/* Sets (0, 0, 0, 0). */
void Vector4::Zero() { x = y = z = w = 0.0f; }

/* Prints the four components on standard output (debugging aid). */
void Vector4::Print() const { std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w); }

/* ---- Point4 ------------------------------------------------------------------- */

/* The origin (0, 0, 0, 1). */
Point4::Point4() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}

/* (x, y, z, w) as given. */
Point4::Point4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

/* All four components negated, w too. */
Point4 Point4::operator-() const { return Point4(-x, -y, -z, -w); }

/* A point moved by a vector, over four components. */
Point4 Point4::operator+(const Vector4 &rhs) const {
  return Point4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

Point4 Point4::operator-(const Vector4 &rhs) const {
  return Point4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

/* The vector from rhs to this point, over four components. */
Vector4 Point4::operator-(const Point4 &rhs) const {
  return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

/* In-place moves by a vector; each returns this point. */
Point4 &Point4::operator+=(const Vector4 &rhs) {
  *this = *this + rhs;
  return *this;
}

Point4 &Point4::operator-=(const Vector4 &rhs) {
  *this = *this - rhs;
  return *this;
}

/* Equal when every component is within the tolerance. */
bool Point4::operator==(const Point4 &rhs) const {
  return TRMath4Near(x, rhs.x) && TRMath4Near(y, rhs.y) && TRMath4Near(z, rhs.z) &&
         TRMath4Near(w, rhs.w);
}

bool Point4::operator!=(const Point4 &rhs) const { return !(*this == rhs); }

/* Sets the origin (0, 0, 0, 1). */
void Point4::Zero() {
  x = y = z = 0.0f;
  w = 1.0f;
}

/* Prints the four components on standard output (debugging aid). */
void Point4::Print() const { std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w); }
