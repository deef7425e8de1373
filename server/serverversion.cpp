// The local server's sources live in this folder; see server/README.md.
