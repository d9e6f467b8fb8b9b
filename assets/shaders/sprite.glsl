// Tinted quads: decals, particles, lines and the strokes of a backdrop.
varying vec2 vUv;
varying vec4 vColor;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture0;
out vec4 color;

void main() {
    color = texture(uTexture0, vUv) * vColor;
#ifdef DITHER
    float grain = fract(sin(dot(gl_FragCoord.xy, vec2(12.99, 78.23))) * 43758.5) - 0.5;
    color.rgb += grain / 160.0 * step(0.004, color.a + color.g);
#endif
}
#endif
