/*******************************************************************************
 * ResourcePaths.h - Vexlor: where the game finds its pictures, sounds and
 * mission data.
 *
 * Owns:   the resource folder prefixes, relative to the run folder (build/bin).
 * Needs:  nothing.
 * Sections: folder prefixes.
 *
 * The prefixes are string-literal macros so that a file name can be joined to
 * them at compile time: RES_IMG "Player3.png" is one literal,
 * "../Vexlor/resources/img/Player3.png". Each ends with a slash.
 ******************************************************************************/
#ifndef VEXLOR_RESOURCE_PATHS_H
#define VEXLOR_RESOURCE_PATHS_H

/* ---- folder prefixes ------------------------------------------------------ */
#define RES_ROOT "../Vexlor/resources/"
#define RES_IMG RES_ROOT "img/"     /* PNG and JPEG pictures          */
#define RES_AUDIO RES_ROOT "audio/" /* Ogg Vorbis sounds              */
#define RES_DUMP RES_ROOT "dump/"   /* map and enemy files (numbers)  */

#endif
