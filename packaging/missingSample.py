#!/usr/bin/python3
"""The installed country facts with China's flag removed from its samples: choosing that flag
says so in a message box, and nothing crashes."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e'))
from atspi import scenario
from steps import flag_reported_missing

scenario(lambda program: print(f'the installed program says: {flag_reported_missing(program)}'))
