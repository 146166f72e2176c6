// Written by vorsk-shader sf.
#define TEXTURE 1
#define TEXTURE2 1
#include "SFPixel.hlsl"
