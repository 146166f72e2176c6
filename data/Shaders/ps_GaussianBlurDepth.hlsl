// The blur of the shadow map: the same seven taps over the stored depth in
// the red channel, written back as depth.
//@constant c0 float4 blurWeights
//@constant c1 float4 blurOffsetsU
//@constant c2 float4 blurOffsetsV
//@constant s0 sampler2D source
in vec2 texCoord;
void main() {
  float sum = texture(s0, texCoord).r * c[0].w;
  for (int i = 0; i < 3; ++i) {
    vec2 offset = vec2(c[1][i], c[2][i]);
    sum += (texture(s0, texCoord + offset).r + texture(s0, texCoord - offset).r) * c[0][i];
  }
  outColour0 = vec4(sum, sum, sum, 1.0);
}
