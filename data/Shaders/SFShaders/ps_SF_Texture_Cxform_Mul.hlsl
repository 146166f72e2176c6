// Written by vorsk-shader sf.
#define CXFORM 1
#define MUL 1
#define TEXTURE 1
#include "SFPixel.hlsl"
