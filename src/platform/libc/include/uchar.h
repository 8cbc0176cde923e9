// The C++ headers find the conversion state type here.
#pragma once
typedef struct {
  unsigned state;
} mbstate_t;
