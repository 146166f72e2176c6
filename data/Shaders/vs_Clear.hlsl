// The clear quad: two-float positions already in clip space.
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
