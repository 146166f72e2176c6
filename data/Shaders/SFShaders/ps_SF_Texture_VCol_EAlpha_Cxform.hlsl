// Written by vorsk-shader sf.
#define CXFORM 1
#define EALPHA 1
#define TEXTURE 1
#define VCOL 1
#include "SFPixel.hlsl"
