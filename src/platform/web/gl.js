// The WebGL end of the browser's drawing layer: one shader that draws the
// batches of triangles the layer makes, with the coverage of smooth lines
// and points worked out per fragment as the desktop's software renderer
// works it out, and one alpha texture holding the text's bitmaps. The
// canvas's drawing buffer is kept at the screen's own pixels that the
// canvas covers, so the picture is drawn at the size it is seen.
mergeInto(LibraryManager.library, {
  $WebGl: {
    gl: null,
    buffer: null,
    // The vertex's floats and where its colour, coverage and kind start
    // among them (its position first), the atlas's side and the numbers of
    // the four kinds of coverage, as gl.h has them; webglCreate is handed
    // them.
    atlasSide: 0,
    floatsPerVertex: 0,
    colourAt: 0,
    coverAt: 0,
    kindAt: 0,
    kinds: '',

    vertexShader: [
      'attribute vec2 position;',
      'attribute vec4 colour;',
      'attribute vec4 cover;',
      'attribute float kind;',
      'uniform vec2 halfFrame;',
      'varying vec4 vColour;',
      'varying vec4 vCover;',
      'varying float vKind;',
      'void main() {',
      '  vColour = colour;',
      '  vCover = cover;',
      '  vKind = kind;',
      '  gl_Position = vec4(position / halfFrame - 1.0, 0.0, 1.0);',
      '}'].join('\n'),

    // Edges: the distance across a line and along it against their half
    // extents, each giving a linear fall-off over one pixel (filled
    // shapes carry distances that give full coverage). Disc: inside the
    // unit circle, full coverage, falling off only within the inner
    // threshold radius k. Bitmap: the ink of the atlas texel. Smoothed
    // bitmap: the ink of the four texels around the point (in texels of
    // the atlas), weighted as a linear sample weighs them; the bitmap's
    // place in the atlas has a clear texel all round.
    fragmentShader: [
      'precision highp float;',
      'uniform sampler2D atlas;',
      'uniform float atlasSide;',
      'varying vec4 vColour;',
      'varying vec4 vCover;',
      'varying float vKind;',
      'void main() {',
      '  float coverage = 1.0;',
      '  if (abs(vKind - COVER_EDGES) < 0.5) {',
      '    coverage = clamp(vCover.y - abs(vCover.x), 0.0, 1.0) *',
      '               clamp(vCover.w - abs(vCover.z), 0.0, 1.0);',
      '  } else if (abs(vKind - COVER_DISC) < 0.5) {',
      '    float d = dot(vCover.xy, vCover.xy);',
      '    if (d > 1.0) discard;',
      '    coverage = vCover.z >= d ? (1.0 - d) / (1.0 - vCover.z) : 1.0;',
      '  } else if (abs(vKind - COVER_BITMAP) < 0.5) {',
      '    if (texture2D(atlas, vCover.xy).a < 0.5) discard;',
      '  } else {',
      '    vec2 t = vCover.xy - 0.5;',
      '    vec2 i = floor(t);',
      '    vec2 f = t - i;',
      '    vec2 c = (i + 0.5) / atlasSide, d = vec2(1.0 / atlasSide, 0.0);',
      '    float below = mix(texture2D(atlas, c).a, texture2D(atlas, c + d.xy).a, f.x);',
      '    float above = mix(texture2D(atlas, c + d.yx).a, texture2D(atlas, c + d.xx).a, f.x);',
      '    coverage = mix(below, above, f.y);',
      '    if (coverage <= 0.0) discard;',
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
      var fs = WebGl.compile(gl, gl.FRAGMENT_SHADER, WebGl.kinds + WebGl.fragmentShader);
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
      var starts = [0, WebGl.colourAt, WebGl.coverAt, WebGl.kindAt, WebGl.floatsPerVertex];
      for (var i = 0; i < 4; i++) {
        gl.enableVertexAttribArray(i);
        gl.vertexAttribPointer(i, starts[i + 1] - starts[i], gl.FLOAT, false, stride, starts[i] * 4);
      }

      var texture = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      WebGl.clearAtlas(gl);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.uniform1i(gl.getUniformLocation(program, 'atlas'), 0);
      gl.uniform1f(gl.getUniformLocation(program, 'atlasSide'), WebGl.atlasSide);
      WebGl.halfFrame = gl.getUniformLocation(program, 'halfFrame');
      WebGl.frameWidth = WebGl.frameHeight = 0;
      WebGl.followFrame(gl);

      gl.disable(gl.DITHER);
      return 1;
    },

    // A texture of no ink (WebGL clears what it allocates): the atlas at
    // its start, and at every start over, so that the clear texels around
    // a bitmap stay clear whatever lay there before.
    clearAtlas: function(gl) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.ALPHA, WebGl.atlasSide, WebGl.atlasSide, 0,
                    gl.ALPHA, gl.UNSIGNED_BYTE, null);
    },

    // The viewport and the shader's window follow the drawing buffer's
    // size; true when it changed.
    halfFrame: null,
    frameWidth: 0,
    frameHeight: 0,
    followFrame: function(gl) {
      var w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
      if (w === WebGl.frameWidth && h === WebGl.frameHeight) return false;
      WebGl.frameWidth = w;
      WebGl.frameHeight = h;
      gl.viewport(0, 0, w, h);
      gl.uniform2f(WebGl.halfFrame, w / 2, h / 2);
      return true;
    },

    // The canvas's drawing buffer holds one pixel for every pixel of the
    // screen the canvas covers: its CSS size times the density, as the
    // browser rounds it where it knows (devicePixelContentBoxSize), and
    // followed whenever the canvas's size or the density changes. Set
    // once at the start from the canvas's box, so that the first frame is
    // drawn at its size. A new size clears the picture; the next frame
    // draws it again.
    fitBuffer: function(canvas, width, height) {
      width = Math.max(1, Math.round(width));
      height = Math.max(1, Math.round(height));
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },
    fitBufferToBox: function(canvas) {
      var box = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
      if (box.width > 0 && box.height > 0) WebGl.fitBuffer(canvas, box.width * ratio, box.height * ratio);
    },
    // A change of density alone (the window moved to another screen, the
    // page zoomed) is heard from the media query of the density it had,
    // whether or not the browser counts the canvas's pixels for itself.
    watchDensity: function(canvas) {
      if (!window.matchMedia) return;
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      if (!query.addEventListener) return;
      query.addEventListener('change', function() {
        WebGl.fitBufferToBox(canvas);
        WebGl.watchDensity(canvas);
      }, {once: true});
    },
    watchSize: function(canvas) {
      WebGl.fitBufferToBox(canvas);
      WebGl.watchDensity(canvas);
      if (typeof ResizeObserver === 'undefined') {
        window.addEventListener('resize', function() { WebGl.fitBufferToBox(canvas); });
        return;
      }
      // The browser's own count of the screen's pixels is taken where it
      // is the box times the density give or take the rounding; a density
      // the browser only emulates (its developer tools, a test's page)
      // leaves that count at the real screen's, and the box times the
      // density is taken instead.
      var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        var device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        var box = entry.contentBoxSize && entry.contentBoxSize[0], ratio = window.devicePixelRatio || 1;
        if (box) {
          var width = box.inlineSize * ratio, height = box.blockSize * ratio;
          if (device && Math.abs(device.inlineSize - width) <= 1 && Math.abs(device.blockSize - height) <= 1)
            WebGl.fitBuffer(canvas, device.inlineSize, device.blockSize);
          else
            WebGl.fitBuffer(canvas, width, height);
        } else {
          WebGl.fitBufferToBox(canvas);
        }
        WebGl.sizeSettled = true;
      });
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (error) {
        observer.observe(canvas);
      }
    },
    sizeSettled: false,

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

  // The drawing buffer is drawn without multisampling, as the desktop
  // window is, and not kept once the browser has shown it: keeping it
  // costs the browser a copy of every frame, and every frame draws the
  // whole picture anew. The layer's vertex layout, atlas side and kinds
  // of coverage (any other kind is a smoothed bitmap) come from gl.h. 1
  // when the context is made, 0 when the browser has no WebGL, -1 when
  // it has but a shader or the program failed.
  webglCreate__deps: ['$WebGl'],
  webglCreate: function(floatsPerVertex, colourAt, coverAt, kindAt, atlasSide, edges, disc, bitmap) {
    WebGl.floatsPerVertex = floatsPerVertex;
    WebGl.colourAt = colourAt;
    WebGl.coverAt = coverAt;
    WebGl.kindAt = kindAt;
    WebGl.atlasSide = atlasSide;
    WebGl.kinds = '#define COVER_EDGES ' + edges.toFixed(1) + '\n#define COVER_DISC ' + disc.toFixed(1) +
                  '\n#define COVER_BITMAP ' + bitmap.toFixed(1) + '\n';
    var canvas = document.getElementById('canvas');
    var gl = canvas && canvas.getContext('webgl', {
      alpha: false, antialias: false, depth: false, stencil: false,
      premultipliedAlpha: false, preserveDrawingBuffer: false
    });
    if (!gl) return 0;
    var built = WebGl.build(gl);
    if (built !== 1) return built;
    WebGl.gl = gl;
    WebGl.watchLoss(canvas);
    WebGl.watchSize(canvas);
    WebGl.followFrame(gl);
    return 1;
  },

  // The drawing buffer's size in the screen's pixels, out[0] and out[1],
  // the viewport following it; 1 when it changed since the last call.
  webglFollowCanvas__deps: ['$WebGl'],
  webglFollowCanvas: function(out) {
    var gl = WebGl.gl;
    if (!gl) return 0;
    var changed = WebGl.followFrame(gl);
    HEAP32[out >> 2] = WebGl.frameWidth;
    HEAP32[(out >> 2) + 1] = WebGl.frameHeight;
    return changed ? 1 : 0;
  },

  // 1 once the browser has said how many of the screen's pixels the
  // canvas covers.
  webglSizeSettled__deps: ['$WebGl'],
  webglSizeSettled: function() {
    return WebGl.sizeSettled || typeof ResizeObserver === 'undefined' ? 1 : 0;
  },

  webglScissor__deps: ['$WebGl'],
  webglScissor: function(on, x, y, width, height) {
    var gl = WebGl.gl;
    if (!gl) return;
    if (on) gl.enable(gl.SCISSOR_TEST); else gl.disable(gl.SCISSOR_TEST);
    gl.scissor(x, y, width, height);
  },

  webglAtlasClear__deps: ['$WebGl'],
  webglAtlasClear: function() {
    if (WebGl.gl) WebGl.clearAtlas(WebGl.gl);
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
