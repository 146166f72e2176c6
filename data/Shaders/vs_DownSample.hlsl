// The quarter-size quad of the glow chain, with the four sample points a
// full-size texel apart around each quarter-size pixel.
//@constant c0 float4 offset
out vec2 texCoord0;
out vec2 texCoord1;
out vec2 texCoord2;
out vec2 texCoord3;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  vec2 uv = inTexCoord0.xy;
  texCoord0 = uv + c[0].xy;
  texCoord1 = uv + c[0].zy;
  texCoord2 = uv + c[0].xw;
  texCoord3 = uv + c[0].zw;
}
