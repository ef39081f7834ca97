#!/usr/bin/env bash
# Fails when a file of the core library includes a widget header: the core runs without a screen.
set -eu
list=$1
bad=$(xargs grep -l -E '#include *<(QtWidgets/|QWidget|QApplication|QMessageBox|QDialog|QLabel|QPushButton|QLineEdit|QTextEdit|QComboBox|QCheckBox|QScrollArea|QFrame|QMainWindow)' < "$list" || true)
if [ -n "$bad" ]; then
  echo "core files that include widget headers:"
  echo "$bad"
  exit 1
fi
echo "core is free of widget headers ($(wc -l < "$list") files)"
