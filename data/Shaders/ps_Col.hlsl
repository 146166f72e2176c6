// Debug lines: the vertex colour.
in vec4 colour;
void main() {
  outColour0 = colour;
}
