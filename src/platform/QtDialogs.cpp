// The Qt implementations of dialogs, sounds, shell and clipboard.
