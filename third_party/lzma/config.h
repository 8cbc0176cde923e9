/*
 * liblzma's build configuration for the firmware, in place of the one its configure step writes.
 *
 * Only the decoder of the ".lzma" alone format is built, single-threaded: it is what firmware
 * volumes use for their LZMA-compressed sections. The target is x86-64 with a freestanding C
 * library of our own; the integer and byte-order helpers use the compiler's builtins.
 */
#define HAVE_DECODER_LZMA1 1

#define HAVE_STDBOOL_H 1
#define HAVE__BOOL 1
#define HAVE_STDINT_H 1
#define HAVE_INTTYPES_H 1
#define SIZEOF_SIZE_T 8

#define HAVE___BUILTIN_BSWAPXX 1
#define HAVE___BUILTIN_ASSUME_ALIGNED 1
#define TUKLIB_FAST_UNALIGNED_ACCESS 1

#define HAVE_VISIBILITY 0
