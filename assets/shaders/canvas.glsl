// The canvas: a premultiplied colour times the coverage in the atlas (ATLAS), or times a picture.
varying mediump vec4 vColor;
varying vec2 vUv;

#ifdef VERTEX
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection; // from the canvas camera

void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture0;
uniform float uSaturation;
out vec4 oColor;

void main() {
    vec4 texel = texture(uTexture0, vUv);
#ifdef ATLAS
    oColor = vColor * texel.r;
#else
    float grey = dot(texel.rgb, vec3(0.3, 0.59, 0.11));
    oColor = vColor * vec4(mix(vec3(grey), texel.rgb, uSaturation), texel.a);
#endif
}
#endif
