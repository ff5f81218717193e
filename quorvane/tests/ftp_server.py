"""A loopback FTP server for the score exchange tests.

Usage: ftp_server.py FOLDER USER PASSWORD [DROP_AFTER]
Serves FOLDER to one account on 127.0.0.1 at a free port, which it prints on the first line.
With DROP_AFTER, every data connection is cut once that many bytes have passed.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

folder, user, password = sys.argv[1:4]
drop_after = int(sys.argv[4]) if len(sys.argv) > 4 else None


class DroppingDTP(DTPHandler):
    def _cut(self):
        self._resp = ("426 Connection closed; transfer aborted.", lambda *a: None)
        self.close()

    def send(self, data):
        room = drop_after - self.tot_bytes_sent
        sent = DTPHandler.send(self, data[:max(room, 0)])
        if self.tot_bytes_sent >= drop_after:
            self._cut()
        return sent

    def recv(self, size):
        room = drop_after - self.tot_bytes_received
        return DTPHandler.recv(self, max(1, min(size, room)))

    def handle_read(self):
        DTPHandler.handle_read(self)
        if not self._closed and self.tot_bytes_received >= drop_after:
            self.file_obj.flush()
            self._cut()

    handle_read_event = handle_read  # the loop calls this name


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, folder, perm="elradfmw")
handler = FTPHandler
handler.authorizer = authorizer
handler.use_sendfile = False
if drop_after is not None:
    handler.dtp_handler = DroppingDTP
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
