// One directional light and an ambient term for the test shaders.
//@constant c1 float4 lightDirection
//@constant c2 float4 ambientColour
vec3 directionalLight(vec3 normal) {
  return c[2].rgb + max(dot(normal, -c[1].xyz), 0.0);
}
