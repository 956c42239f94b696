// The page around the demo: its arguments from the query string, the shipped scenes and a
// person's own scene files (picked or dropped), the demo's messages, and window.gelva2d, the
// scripting face that tests and embedding pages use (see the README, "In a browser").
//
// Query string: scene=NAME (a shipped scene, its file name without .toml), frames=N (run N
// frames, then pause), windowed or fullscreen (answer the start-up question without asking it).
'use strict';

(() => {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const list = document.getElementById('scene-list');
  const picker = document.getElementById('scene-file');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const ended = document.getElementById('ended');

  const say = (text, error) => {
    message.textContent = text;
    message.classList.toggle('error', !!error);
  };

  // What the program writes on standard error while the page does something (the error of a
  // scene file that does not load) is shown in the page.
  let errors = [];
  const catchErrors = (action) => {
    errors = [];
    const result = action();
    if (errors.length > 0) say(errors.join('\n'), true);
    return result;
  };

  const args = ['--realtime'];  // real-time pacing is on in the browser; T turns it off
  if (query.has('windowed')) args.push('--windowed');
  else if (query.has('fullscreen')) args.push('--fullscreen');
  const frames = query.get('frames');
  if (frames !== null) {
    if (/^[1-9][0-9]{0,11}$/.test(frames)) args.push('--frames', frames);
    else say(`frames=${frames}: a whole number of frames above 0, please`, true);
  }
  let sceneName = query.get('scene') || '';
  if (sceneName !== '' && !/^[A-Za-z0-9_-]+$/.test(sceneName)) {
    say(`scene=${sceneName}: not a scene's name; running the demo's world`, true);
    sceneName = '';
  }

  let running = false;
  let firstFrameTime = null;

  const Module = window.Module = {
    arguments: args,
    canvas,
    print: (line) => console.log(line),
    printErr: (line) => {
      errors.push(line);
      say(errors.join('\n'), true);
    },
    preRun: [() => {
      // Shipped scenes are read from scenes/, a person's files from the working folder.
      Module.FS.mkdir('/scenes');
      Module.FS.mkdir('/user');
      Module.FS.chdir('/user');
      if (sceneName === '') return;
      Module.addRunDependency('scene');
      fetchScene(sceneName)
        .then((path) => args.push('--scene', path))
        .catch((error) => say(`${error.message}; running the demo's world`, true))
        .finally(() => Module.removeRunDependency('scene'));
    }],
    onRuntimeInitialized: () => {
      running = true;
      loading.hidden = true;
    },
    onExit: () => {
      running = false;
      canvas.hidden = true;
      ended.hidden = false;
    },
  };

  // Fetches shipped scene NAME into the program's file system; its path there.
  async function fetchScene(name) {
    const response = await fetch(`scenes/${name}.toml`);
    if (!response.ok) throw new Error(`scene=${name}: no such scene (${response.status})`);
    const path = `/scenes/${name}.toml`;
    Module.FS.writeFile(path, await response.text());
    return path;
  }

  function openScene(path, label) {
    if (!running) return false;
    const buffer = Module._gelva2d_page_path();
    if (Module.lengthBytesUTF8(path) >= 4096) {
      say(`${label}: the name is too long`, true);
      return false;
    }
    Module.stringToUTF8(path, buffer, 4096);
    const opened = catchErrors(() => Module._gelva2d_page_open_scene());
    if (opened) say(`Running ${label}`);
    return !!opened;
  }

  async function openShipped(name) {
    try {
      const path = await fetchScene(name);
      if (openScene(path, name)) {
        const next = new URLSearchParams(location.search);
        next.set('scene', name);
        next.delete('frames');
        history.replaceState(null, '', `?${next}`);
      }
    } catch (error) {
      say(error.message, true);
    }
  }

  // A person's own file: written under its own name (so that its errors name it), then opened.
  async function openOwn(file) {
    const name = file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'scene.toml';
    const text = await file.text();
    Module.FS.writeFile(`/user/${name}`, text);
    openScene(name, name);
  }

  fetch('scenes/index.json')
    .then((response) => response.json())
    .then((names) => {
      list.textContent = '';
      for (const name of names) {
        const option = document.createElement('option');
        option.value = name;
        option.textContent = name === 'demo' ? "demo (the demo's world)" : name;
        list.append(option);
      }
      list.value = sceneName !== '' ? sceneName : 'demo';
    })
    .catch(() => say('The list of shipped scenes could not be read', true));

  list.addEventListener('change', () => {
    openShipped(list.value);
    list.blur();  // the keys go to the demo again
  });
  picker.addEventListener('change', () => {
    if (picker.files.length > 0) openOwn(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    if (e.dataTransfer.files.length > 0) openOwn(e.dataTransfer.files[0]);
  });
  document.getElementById('again').addEventListener('click', () => location.reload());

  // When the first frame was drawn, in milliseconds since the page was asked for.
  const watchFirstFrame = () => {
    if (running && Module._gelva2d_page_frame() >= 1) {
      firstFrameTime = performance.now();
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  };
  requestAnimationFrame(watchFirstFrame);

  window.gelva2d = {
    // Frames the world has stepped since its scene was (re)built.
    get frame() { return running ? Module._gelva2d_page_frame() : 0; },
    get paused() { return running && Module._gelva2d_page_paused() !== 0; },
    get running() { return running; },
    get firstFrameTime() { return firstFrameTime; },
    // The bodies at the current frame N, as gelva2d-sim --frames N --every N prints them.
    csv() { return running ? Module.UTF8ToString(Module._gelva2d_page_csv()) : ''; },
    // Opens shipped scene NAME in place of the running one.
    openScene: (name) => openShipped(name),
  };

  const script = document.createElement('script');
  script.src = 'gelva2d-demo.js';
  script.onerror = () => say('The demo could not be loaded', true);
  document.body.append(script);
})();
