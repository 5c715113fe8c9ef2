// Relabelling of widgets from the text catalogue by their tag.
