// Written by vorsk-shader sf.
#define TEXTURE 1
#include "SFPixel.hlsl"
