"""Records for the console's browser test: the demo tool writes them through the terminal's
record store into a vm.db and sends them with the terminal's uploader, signed with the key the
console gave the terminal, to the upload script on the console's database."""

import os
import subprocess


def load_env(path):
    env = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            name, _, value = line.rstrip("\n").partition("=")
            env[name] = value
    return env


def seed_records(env, build, vm_db, count, terminal="T-01"):
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
    php_env = dict(os.environ, **{k: v for k, v in env.items() if k.startswith("VMDB_")})
    subprocess.run(["mariadb", f"--socket={env['SOCKET']}", "-uroot", env["DATABASE"], "-e",
                    "DELETE FROM vmDataUpload; DELETE FROM vmAuditUpload; DELETE FROM vmRecord; "
                    "DELETE FROM vmConsoleState;"], check=True)
    key_file = os.path.join(os.path.dirname(vm_db), "upload.key")
    subprocess.run(["php", os.path.join(root, "server/console/bin/register-terminal.php"), terminal,
                    "試験端末", key_file], check=True, capture_output=True, env=php_env)
    subprocess.run([os.path.join(build, "velmora-demo-records"), "--packages", env["VMDB_PACKAGE_DIR"],
                    "--db", vm_db, "--records", str(count), "--terminal", terminal,
                    "--upload", f"http://127.0.0.1:{env['UPLOAD_PORT']}/vmdb/", "--key-file", key_file],
                   check=True, capture_output=True)
    subprocess.run(["php", os.path.join(root, "server/console/bin/refresh.php")], check=True,
                   capture_output=True, env=php_env)
