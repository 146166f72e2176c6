// Written by vorsk-shader sf.
//@constant c0 float4 CxMul
//@constant c1 float4 CxAdd
#define CXFORM 1
#define EALPHA 1
#define MUL 1
#define VCOL 1
#include "SFVertex.hlsl"
