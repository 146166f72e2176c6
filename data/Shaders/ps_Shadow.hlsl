// A shadow caster writes its depth into the map's red channel.
in float shadowDepth;
void main() {
  outColour0 = vec4(shadowDepth, shadowDepth, shadowDepth, 1.0);
}
