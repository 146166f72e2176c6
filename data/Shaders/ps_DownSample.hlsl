// The mean of four samples of "Main"; its alpha carries how much a pixel
// glows.
//@constant s0 sampler2D source
in vec2 texCoord0;
in vec2 texCoord1;
in vec2 texCoord2;
in vec2 texCoord3;
void main() {
  vec4 sum = texture(s0, texCoord0) + texture(s0, texCoord1) + texture(s0, texCoord2) +
             texture(s0, texCoord3);
  vec4 mean = sum * 0.25;
  outColour0 = vec4(mean.rgb * mean.a, mean.a);
}
