// A screen quad that shows a texture as it is.
//@constant s0 sampler2D picture
in vec2 texCoord;
void main() {
  outColour0 = vec4(texture(s0, texCoord).rgb, 1.0);
}
