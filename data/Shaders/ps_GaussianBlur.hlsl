// One direction of the seven-tap Gaussian blur: the centre with weight w0
// and the taps at plus and minus each offset with w1 to w3. The weights
// come as (w3, w2, w1, w0), the offsets as (3, 2, 1, 0) texels along u or v.
//@constant c0 float4 blurWeights
//@constant c1 float4 blurOffsetsU
//@constant c2 float4 blurOffsetsV
//@constant s0 sampler2D source
in vec2 texCoord;
void main() {
  vec4 sum = texture(s0, texCoord) * c[0].w;
  for (int i = 0; i < 3; ++i) {
    vec2 offset = vec2(c[1][i], c[2][i]);
    sum += (texture(s0, texCoord + offset) + texture(s0, texCoord - offset)) * c[0][i];
  }
  outColour0 = sum;
}
