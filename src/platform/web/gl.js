// The WebGL end of the browser's drawing layer: one shader that draws the
// batches of triangles the layer makes, with the coverage of smooth lines
// and points worked out per fragment as the desktop's software renderer
// works it out, and one alpha texture holding the text's bitmaps.
mergeInto(LibraryManager.library, {
  $WebGl: {
    gl: null,
    buffer: null,
    atlasSide: 1024,
    floatsPerVertex: 11,

    vertexShader: [
      'attribute vec2 position;',
      'attribute vec4 colour;',
      'attribute vec4 cover;',
      'attribute float kind;',
      'varying vec4 vColour;',
      'varying vec4 vCover;',
      'varying float vKind;',
      'void main() {',
      '  vColour = colour;',
      '  vCover = cover;',
      '  vKind = kind;',
      '  gl_Position = vec4(position / vec2(400.0, 300.0) - 1.0, 0.0, 1.0);',
      '}'].join('\n'),

    // Edges: the distance across a line and along it against their half
    // extents, each giving a linear fall-off over one pixel (filled
    // shapes carry distances that give full coverage). Disc: inside the
    // unit circle, full coverage, falling off only within the inner
    // threshold radius k. Bitmap: the ink of the atlas texel.
    fragmentShader: [
      'precision highp float;',
      'uniform sampler2D atlas;',
      'varying vec4 vColour;',
      'varying vec4 vCover;',
      'varying float vKind;',
      'void main() {',
      '  float coverage = 1.0;',
      '  if (vKind < 0.5) {',
      '    coverage = clamp(vCover.y - abs(vCover.x), 0.0, 1.0) *',
      '               clamp(vCover.w - abs(vCover.z), 0.0, 1.0);',
      '  } else if (vKind < 1.5) {',
      '    float d = dot(vCover.xy, vCover.xy);',
      '    if (d > 1.0) discard;',
      '    coverage = vCover.z >= d ? (1.0 - d) / (1.0 - vCover.z) : 1.0;',
      '  } else {',
      '    if (texture2D(atlas, vCover.xy).a < 0.5) discard;',
      '  }',
      '  gl_FragColor = vec4(vColour.rgb, vColour.a * coverage);',
      '}'].join('\n'),

    compile: function(gl, type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
        console.log('Drawing shader: ' + gl.getShaderInfoLog(shader));
        return null;
      }
      return shader;
    },

    // The program, the vertex buffer and the atlas texture, made on a new
    // context or on one the browser gave back after losing it: 1 when
    // made, -1 when a shader or the program failed.
    build: function(gl) {
      var vs = WebGl.compile(gl, gl.VERTEX_SHADER, WebGl.vertexShader);
      var fs = WebGl.compile(gl, gl.FRAGMENT_SHADER, WebGl.fragmentShader);
      if (!vs || !fs) return -1;
      var program = gl.createProgram();
      gl.attachShader(program, vs);
      gl.attachShader(program, fs);
      gl.bindAttribLocation(program, 0, 'position');
      gl.bindAttribLocation(program, 1, 'colour');
      gl.bindAttribLocation(program, 2, 'cover');
      gl.bindAttribLocation(program, 3, 'kind');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        console.log('Drawing program: ' + gl.getProgramInfoLog(program));
        return -1;
      }
      gl.useProgram(program);

      WebGl.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, WebGl.buffer);
      var stride = WebGl.floatsPerVertex * 4;
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 4, gl.FLOAT, false, stride, 8);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, stride, 24);
      gl.enableVertexAttribArray(3);
      gl.vertexAttribPointer(3, 1, gl.FLOAT, false, stride, 40);

      var texture = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.ALPHA, WebGl.atlasSide, WebGl.atlasSide, 0,
                    gl.ALPHA, gl.UNSIGNED_BYTE, null);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.uniform1i(gl.getUniformLocation(program, 'atlas'), 0);

      gl.viewport(0, 0, gl.canvas.width, gl.canvas.height);
      gl.disable(gl.DITHER);
      return 1;
    },

    // A lost context (a reset of the graphics, a phone's tab sent away)
    // draws nothing until the browser gives it back; the game waits
    // meanwhile (webglLost), then everything of it is made again and the
    // layer sends its state and the text's bitmaps anew (webglRestored).
    watchLoss: function(canvas) {
      canvas.addEventListener('webglcontextlost', function(event) {
        event.preventDefault();
        WebGl.lost = true;
        document.getElementById('waiting').hidden = false;
        console.log('The picture was lost; waiting for the browser to give it back');
      });
      canvas.addEventListener('webglcontextrestored', function() {
        if (WebGl.build(WebGl.gl) !== 1) return;
        WebGl.lost = false;
        document.getElementById('waiting').hidden = true;
        Module['_webglRestored']();
        console.log('The picture is back');
      });
    },
    lost: false,
  },

  // The drawing buffer is kept after it is shown, so that a finished
  // picture can still be read back, and is drawn without multisampling,
  // as the desktop window is. 1 when the context is made, 0 when the
  // browser has no WebGL, -1 when it has but a shader or the program
  // failed.
  webglCreate__deps: ['$WebGl'],
  webglCreate: function() {
    var canvas = document.getElementById('canvas');
    var gl = canvas && canvas.getContext('webgl', {
      alpha: false, antialias: false, depth: false, stencil: false,
      premultipliedAlpha: false, preserveDrawingBuffer: true
    });
    if (!gl) return 0;
    var built = WebGl.build(gl);
    if (built !== 1) return built;
    WebGl.gl = gl;
    WebGl.watchLoss(canvas);
    return 1;
  },

  webglLost__deps: ['$WebGl'],
  webglLost: function() {
    return WebGl.lost ? 1 : 0;
  },

  webglDraw__deps: ['$WebGl'],
  webglDraw: function(vertices, floatCount) {
    var gl = WebGl.gl;
    if (WebGl.lost) return;
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + floatCount),
                  gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, floatCount / WebGl.floatsPerVertex);
  },

  webglClear__deps: ['$WebGl'],
  webglClear: function(r, g, b, a) {
    var gl = WebGl.gl;
    if (!gl) return;
    gl.clearColor(r, g, b, a);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  webglColorMask__deps: ['$WebGl'],
  webglColorMask: function(r, g, b, a) {
    if (WebGl.gl) WebGl.gl.colorMask(!!r, !!g, !!b, !!a);
  },

  webglBlend__deps: ['$WebGl'],
  webglBlend: function(on) {
    var gl = WebGl.gl;
    if (!gl) return;
    if (on) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
  },

  // The OpenGL names of the blend factors are WebGL's too.
  webglBlendFunc__deps: ['$WebGl'],
  webglBlendFunc: function(source, destination) {
    if (WebGl.gl) WebGl.gl.blendFunc(source, destination);
  },

  webglAtlasUpload__deps: ['$WebGl'],
  webglAtlasUpload: function(x, y, width, height, alpha) {
    var gl = WebGl.gl;
    if (!gl) return;
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, width, height, gl.ALPHA, gl.UNSIGNED_BYTE,
                     HEAPU8.subarray(alpha, alpha + width * height));
  },
});
