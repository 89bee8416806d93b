#pragma once
// The button row the login component's editing dialogs share: "Simpan" (the default
// button) and "Batal" at the right.

class QHBoxLayout;
class QPushButton;

QHBoxLayout *MakeSaveCancelRow(QPushButton *&saveButton, QPushButton *&cancelButton);
