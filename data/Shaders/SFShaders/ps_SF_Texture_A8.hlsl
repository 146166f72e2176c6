// Written by vorsk-shader sf.
#define A8 1
#define TEXTURE 1
#include "SFPixel.hlsl"
