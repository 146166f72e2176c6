// The view-space point and normal under a pixel of the deferred scene, from
// the depth (texture 0) and the view-space normals (texture 1, packed into
// 0..1). Positions are rebuilt from the depth with the near plane and the
// inverse projection's scale (its y negated, as texture rows run down).
//@constant c0 float4 hash=0x4372f317
//@constant c1 float4 hash=0x34c8bc4b
//@constant c2 float4 hash=0xd5a5c39b
vec2 screenCoord() {
  return gl_FragCoord.xy / vec2(textureSize(s0, 0));
}
vec3 viewPosition(vec2 uv) {
  float depth = texture(s0, uv).r;
  float z = c[1].x / max(1.0 - depth, 1e-6);
  return vec3((uv * 2.0 - 1.0) * c[0].xy * z, z);
}
vec3 viewNormal(vec2 uv) {
  return normalize(texture(s1, uv).xyz * 2.0 - 1.0);
}
