// Written by vorsk-shader sf.
#include "SFPixel.hlsl"
