// The firmware has no file descriptors; zlib's internal header includes this for its file layer,
// which the firmware does not build.
#pragma once
