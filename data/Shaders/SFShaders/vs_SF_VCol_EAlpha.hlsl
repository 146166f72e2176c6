// Written by vorsk-shader sf.
#define EALPHA 1
#define VCOL 1
#include "SFVertex.hlsl"
