#!/usr/bin/env python3
"""Makes the page's static site and its single self-contained file.

    assemble_page.py WEB_DIR MODULE SITE_DIR SINGLE_FILE

The site is the page's three files and the module beside them. The single file holds them all:
the style sheet in <style>, the module and the page's script as inline module scripts. An inline
module cannot import, so the module's code defines the factory on globalThis, where the page's
script looks for it first.
"""

import pathlib
import re
import sys

FACTORY = "createCalculatorModule"
STYLE_LINK = '<link rel="stylesheet" href="page.css">'
PAGE_SCRIPT = '<script type="module" src="page.js"></script>'


def one_place(text, marker, name):
    if text.count(marker) != 1:
        sys.exit(f"{name}: expected {marker!r} once")


def inline_safe(code, name):
    # Only a script's own closing tag ends an inline script early.
    if re.search(r"</script", code, re.IGNORECASE):
        sys.exit(f"{name}: holds '</script', which would end the inline script")
    return code


def module_as_script(module_code, name):
    export = f"export default {FACTORY};"
    one_place(module_code, export, name)
    code = module_code.replace(export, f"globalThis.{FACTORY} = {FACTORY};")
    if re.search(r"^\s*(import|export)\b", code, re.MULTILINE):
        sys.exit(f"{name}: imports or exports more than its factory")
    return inline_safe(code, name)


def single_file(web, module):
    page = (web / "index.html").read_text(encoding="utf-8")
    style = (web / "page.css").read_text(encoding="utf-8")
    script = (web / "page.js").read_text(encoding="utf-8")
    module_code = module.read_text(encoding="utf-8")
    one_place(page, STYLE_LINK, "index.html")
    one_place(page, PAGE_SCRIPT, "index.html")
    if "</style" in style:
        sys.exit("page.css: holds '</style'")
    scripts = (f'<script type="module">\n{module_as_script(module_code, module.name)}\n</script>\n'
               f'<script type="module">\n{inline_safe(script, "page.js")}</script>')
    page = page.replace(STYLE_LINK, f"<style>\n{style}</style>")
    return page.replace(PAGE_SCRIPT, scripts)


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.write_bytes(data)


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    web, module, site, single = (pathlib.Path(a) for a in argv[1:])
    site.mkdir(parents=True, exist_ok=True)
    for name in ("index.html", "page.css", "page.js"):
        write_if_changed(site / name, (web / name).read_bytes())
    write_if_changed(site / "calculator.mjs", module.read_bytes())
    write_if_changed(single, single_file(web, module).encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv)
