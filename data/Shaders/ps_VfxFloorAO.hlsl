// The floor shading: the shading texture as it is; the material's blending
// multiplies the floor under it by the texture's colour.
//@constant s0 sampler2D shading
in vec2 texCoord;
in vec4 colour;
void main() {
  outColour0 = vec4(texture(s0, texCoord).rgb, 1.0);
}
