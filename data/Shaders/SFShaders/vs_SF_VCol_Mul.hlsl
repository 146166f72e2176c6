// Written by vorsk-shader sf.
#define MUL 1
#define VCOL 1
#include "SFVertex.hlsl"
