/*
 * FreeType's build options for the firmware. This file stands in for the library's own
 * ftoption.h: its folder comes first on the include path, so every file of the library and
 * every user of its headers sees the same options.
 *
 * Fonts reach the firmware as memory (sections of firmware volumes, files read whole), so the
 * library has no stdio streams. It decodes TrueType outlines with their hints and renders them
 * in grey levels; nothing here reads compressed, colour, variable or PostScript-named fonts, and
 * nothing reads the environment, which firmware does not have.
 */
#ifndef FTOPTION_H_
#define FTOPTION_H_

#include <ft2build.h>

FT_BEGIN_HEADER

/* The library core. */
#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_RENDER_POOL_SIZE 16384L
#define FT_MAX_MODULES 8

/* The sfnt container: outlines and embedded bitmaps, the name table, every cmap format. */
#define TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#define TT_CONFIG_OPTION_SFNT_NAMES
#define TT_CONFIG_CMAP_FORMAT_0
#define TT_CONFIG_CMAP_FORMAT_2
#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_6
#define TT_CONFIG_CMAP_FORMAT_8
#define TT_CONFIG_CMAP_FORMAT_10
#define TT_CONFIG_CMAP_FORMAT_12
#define TT_CONFIG_CMAP_FORMAT_13
#define TT_CONFIG_CMAP_FORMAT_14

/* The TrueType hinting interpreter, with the minimal subpixel mode. The opcode budget bounds
 * the time a broken or hostile font program can take. */
#define TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#define TT_CONFIG_OPTION_SUBPIXEL_HINTING 2
#ifndef TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES
#define TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES 1000000L
#endif

/* Limits of the Type 1 charstring engine. No PostScript driver is built, but the property
 * helpers in the library's base include its header, which names them. */
#define T1_MAX_DICT_DEPTH 5
#define T1_MAX_SUBRS_CALLS 16
#define T1_MAX_CHARSTRINGS_OPERANDS 256

/* Derived from the options above, as the library's headers expect. */
#define TT_USE_BYTECODE_INTERPRETER
#define TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL

FT_END_HEADER

#endif /* FTOPTION_H_ */
