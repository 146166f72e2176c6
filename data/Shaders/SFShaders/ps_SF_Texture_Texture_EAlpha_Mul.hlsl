// Written by vorsk-shader sf.
#define EALPHA 1
#define MUL 1
#define TEXTURE 1
#define TEXTURE2 1
#include "SFPixel.hlsl"
