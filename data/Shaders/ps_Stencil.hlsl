// Shadow volumes write only the stencil buffer; the colour is masked off.
void main() {
  outColour0 = vec4(0.0);
}
