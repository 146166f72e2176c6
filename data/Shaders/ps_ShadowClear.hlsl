// A cleared shadow map holds the farthest depth: nothing casts a shadow.
void main() {
  outColour0 = vec4(1.0, 1.0, 1.0, 1.0);
}
