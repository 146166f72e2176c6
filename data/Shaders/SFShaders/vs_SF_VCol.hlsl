// Written by vorsk-shader sf.
#define VCOL 1
#include "SFVertex.hlsl"
