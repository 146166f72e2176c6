// Written by vorsk-shader sf.
#define TEXTURE 1
#define VCOL 1
#include "SFPixel.hlsl"
