// The vertex stage of the UI renderer's shaders. The renderer has already
// moved every vertex into clip space (a world-space stage into the plane the
// scene's camera then sees). Each generated file defines what it draws
// before it includes this source:
//   VCOL     the vertex colour, with the colour transform and the multiply
//            variant applied here
//   TEXTURE  the texture coordinates (the pixel stage applies the variants)
//   EALPHA   the extra alpha factor (the top byte of the factors)
//   CXFORM   the colour transform: CxMul (c0) and CxAdd (c1)
//   MUL      the multiply blend: the colour fades to white as alpha falls
//   A8       an alpha-only texture, tinted by the vertex colour and always
//            through the colour transform
//   WS       a world-space stage, through the camera's view-projection (c16)
out vec2 texCoord;
out vec4 colour;
out vec4 factors;
out vec4 cxMul;
out vec4 cxAdd;
void main() {
#ifdef WS
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  gl_Position = vec4(inPosition.xyz, 1.0) * viewProjection;
#else
  gl_Position = vec4(inPosition.xy, inPosition.z, 1.0);
#endif
  texCoord = inTexCoord0.xy;
  factors = inColour1;
  vec4 col = inColour0;
#ifdef EALPHA
  col.a *= factors.a;
#endif
#if defined(CXFORM) || defined(A8)
  cxMul = c[0];
  cxAdd = c[1];
#else
  cxMul = vec4(1.0);
  cxAdd = vec4(0.0);
#endif
#if defined(VCOL) && defined(CXFORM)
  col = clamp(col * cxMul + cxAdd, 0.0, 1.0);
#endif
#if defined(VCOL) && defined(MUL)
  col.rgb = mix(vec3(1.0), col.rgb, col.a);
#endif
  colour = col;
}
