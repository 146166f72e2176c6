// Written by vorsk-shader sf.
#define VCOL 1
#include "SFPixel.hlsl"
