// Passes over a whole picture. Plain: a copy. BRIGHT: what blooms. BLUR: one direction of a blur.
// FXAA, BLOOM and FXAA_BLOOM: the finished picture.
varying vec2 vUv;

#ifdef VERTEX
layout(location = 0) in vec2 aPosition;
uniform vec2 uShown; // the share of the source that is shown, about its centre

void main() {
    vUv = aPosition * vec2(0.5, -0.5) * uShown + 0.5;
    gl_Position = vec4(aPosition, 0.99999, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform vec2 uStep;
out vec4 color;

vec4 at(vec2 offset) {
    return texture(uTexture0, vUv + offset * uStep);
}

// Finds the direction of an edge from the corners of the pixel and blurs along it.
vec4 smoothed() {
    vec4 a = at(vec2(-0.5, -0.5)), b = at(vec2(0.5, -0.5)), c = at(vec2(-0.5, 0.5)), d = at(vec2(0.5, 0.5));
    const vec4 luma = vec4(0.3, 0.59, 0.11, 0.0);
    vec2 along = vec2(dot(a + b - c - d, luma), dot(b + d - a - c, luma));
    float strength = smoothstep(0.02, 0.09, length(along));
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 2.0 + 0.02), -2.0, 2.0) * strength;
    return (at(along * 0.45) + at(along * -0.45)) * 0.5;
}

void main() {
#if defined(BRIGHT)
    vec3 mean = (at(vec2(-1, -1)) + at(vec2(1, -1)) + at(vec2(-1, 1)) + at(vec2(1, 1))).rgb * 0.25;
    color = vec4(mean * smoothstep(0.72, 1.0, max(mean.r, max(mean.g, mean.b))), 0.0);
#elif defined(BLUR)
    color = at(vec2(0)) * 0.2 + (at(vec2(1.45)) + at(vec2(-1.45))) * 0.26 + (at(vec2(3.4)) + at(vec2(-3.4))) * 0.14;
#elif defined(FXAA) || defined(FXAA_BLOOM)
    color = smoothed();
#else
    color = texture(uTexture0, vUv);
#endif
#if defined(BLOOM) || defined(FXAA_BLOOM)
    color.rgb += texture(uTexture1, vUv).rgb * 0.5 * (1.0 - 0.7 * color.rgb);
#endif
}
#endif
