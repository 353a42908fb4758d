#!/usr/bin/env python3
"""Serves the browser build (build-web/page) on this machine as a host should:
each file's brotli or gzip copy beside it where the browser takes that encoding,
the page's types (wasm, the manifest), and every file checked with the server at
each use (no-cache), so a new version is never mistaken for the old one.
Usage: serve.py [PORT] [PAGE_DIR]"""
import email.utils
import functools
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.js': 'text/javascript'}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = self.headers.get('Accept-Encoding', '')
        for encoding, suffix in (('br', '.br'), ('gzip', '.gz')):
            if encoding in accepted and os.path.isfile(path + suffix):
                return self.send_copy(path, path + suffix, encoding)
        return super().send_head()

    def send_copy(self, path, copy, encoding):
        # Dated as the original, so a browser's check of its copy costs no download
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= modified:
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        with open(copy, 'rb') as file:
            body = file.read()
        self.send_response(200)
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        return _Body(body)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()


class _Body:
    """The compressed copy, handed to copyfile as a file would be"""
    def __init__(self, body):
        self.body = body

    def read(self, size=-1):
        body, self.body = self.body, b''
        return body

    def close(self):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8000
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build-web', 'page')
    page = sys.argv[2] if len(sys.argv) > 2 else root
    handler = functools.partial(PageHandler, directory=page)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'serving {os.path.normpath(page)} on http://127.0.0.1:{port}/halvora.html')
        server.serve_forever()


if __name__ == '__main__':
    main()
