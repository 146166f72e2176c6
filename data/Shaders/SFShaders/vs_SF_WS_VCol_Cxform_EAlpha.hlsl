// Written by vorsk-shader sf.
//@constant c0 float4 CxMul
//@constant c1 float4 CxAdd
//@constant c16 float4x4 hash=0x97ccb0e8
#define CXFORM 1
#define EALPHA 1
#define VCOL 1
#define WS 1
#include "SFVertex.hlsl"
