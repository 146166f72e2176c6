// Screen-space quads and text: the first texture times the vertex colour.
//@constant s0 sampler2D diffuseMap
in vec2 texCoord;
in vec4 colour;
void main() {
  outColour0 = texture(s0, texCoord) * colour;
}
