// The default pixel shader: the first texture as it is.
//@constant s0 sampler2D diffuseMap
in vec2 texCoord;
void main() {
  outColour0 = texture(s0, texCoord);
}
